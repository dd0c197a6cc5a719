#include "host/console.h"

#include <fcntl.h>
#include <langinfo.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>

#include "host/quoting.h"

namespace {

Charset g_charset = Charset::ascii;

}  // namespace

bool terminal_prompt_follows_text() { return true; }

bool is_terminal(std::FILE* out) {
#ifdef __EMSCRIPTEN__
    // The web build's output goes to the page or through node, never to a text screen, though its
    // runtime calls every standard stream a terminal.
    (void)out;
    return false;
#else
    return isatty(fileno(out)) == 1;
#endif
}

Charset terminal_charset() { return g_charset; }

bool same_open_file(std::FILE* a, std::FILE* b) {
    if (a == b) return true;
    struct stat sa {};
    struct stat sb {};
    return fstat(fileno(a), &sa) == 0 && fstat(fileno(b), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

void hold_standard_descriptors() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        // open() takes the lowest free descriptor, which is this one.
        if (open("/dev/null", fd == 0 ? O_WRONLY : O_RDONLY) == fd) continue;
        open("/", O_RDONLY | O_DIRECTORY);  // no /dev/null: any descriptor that cannot be written
    }
}

void console_read_locale() {
    if (std::setlocale(LC_CTYPE, "")) g_charset = charset_of_codeset(nl_langinfo(CODESET));
    std::setlocale(LC_CTYPE, "C");
    // The messages' letters by the farewell's rule: UTF-8 to pipes and files, and to a terminal
    // of a UTF-8 locale.
    set_quoting_letters(!is_terminal(stderr) || g_charset == Charset::utf8);
}
