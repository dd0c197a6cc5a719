# A text file with Windows' line ends (Notepad's own). cmake -DIN= -DOUT= -P this.
file(READ ${IN} text)
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${OUT} "${text}")
