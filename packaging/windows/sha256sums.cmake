# SHA256SUMS of FILES (names in DIR), in sha256sum's form: sha256sum -c checks it.
#   cmake -DDIR= -DFILES="a;b" -DOUT= -P this
set(out "")
foreach(name IN LISTS FILES)
  file(SHA256 ${DIR}/${name} sum)
  string(APPEND out "${sum}  ${name}\n")
endforeach()
file(WRITE ${OUT} "${out}")
