// The user's folders as the desktop names them in ~/.config/user-dirs.dirs: shell-like lines
// such as XDG_PICTURES_DIR="$HOME/Pictures". Only a value that begins with "$HOME/" (the
// home folder put in its place) or is an absolute path counts; anything else is passed by, as the
// desktop's own tools do. Pure text work: the file is read by whoever asks.
#pragma once

#include <string>
#include <string_view>

// The folder that the last line setting `name` gives in the text of such a file, without a
// slash at its end; empty when no line gives one. home is used for "$HOME/" and must be absolute
// for such a value to count.
std::string user_dir_in(std::string_view text, std::string_view name, std::string_view home);
