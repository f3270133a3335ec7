// command_line.cpp: --help, --version and refusals, before the engine starts.
#include <handheld/base/command_line.h>

#include <cstdio>
#include <cstring>

#include "base/backend_impl.h"

namespace handheld {

namespace {

// 0 when everything written to standard output reached it, else 1.
int output_written() { return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1; }

int help_print(const ProgramAbout* about) {
    // Comes before the first write because on Windows it may reopen stdout on the parent's
    // console.
    console_attach();
    std::fputs(about->usage, stdout);
    std::fputs(about->help, stdout);
    // The flush pushes buffered text out now, so a failed write shows in the status instead of at
    // exit.
    return output_written();
}

int version_print(const ProgramAbout* about) {
    console_attach();
    std::printf("%s (%s) %s\n", about->name, about->title, about->version);
    return output_written();
}

// Returns the misuse status whether or not the message could be written.
int refuse(const ProgramAbout* about, const char* why, const char* argument) {
    console_attach();
    std::fprintf(stderr, "%s: %s '%s'\n", about->name, why, argument);
    std::fputs(about->usage, stderr);
    return COMMAND_LINE_MISUSE;
}

bool is(const char* argument, const char* option) { return std::strcmp(argument, option) == 0; }

}  // namespace

int command_line_read(int argc, char** argv, const ProgramAbout* about, CommandLine* out) {
    out->count = 0;
    // Clamped to the size of out->arguments, so the store below stays in bounds: 12 becomes 8, -3
    // becomes 0.
    int most = about->max_arguments;
    if (most < 0) most = 0;
    if (most > COMMAND_LINE_MAX_ARGUMENTS) most = COMMAND_LINE_MAX_ARGUMENTS;
    bool options = true;
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        // Only the first "--" is dropped; with options off, a second one is taken as an argument.
        if (options && is(argument, "--")) {
            options = false;
        } else if (options && (is(argument, "--help") || is(argument, "-h"))) {
            return help_print(about);
        } else if (options && is(argument, "--version")) {
            // Tested before the general '-' case, which would refuse it as unknown.
            return version_print(about);
        } else if (options && argument[0] == '-') {
            return refuse(about, "unknown option", argument);
        } else if (out->count >= most) {
            // With a limit of 0, "a --help" is refused at "a" and the help never prints.
            return refuse(about, "unexpected argument", argument);
        } else {
            out->arguments[out->count++] = argument;
        }
    }
    return COMMAND_LINE_RUN;
}

}  // namespace handheld
