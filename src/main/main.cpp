#include <cstdio>
#include <exception>
#include <string>

#include "form1.h"
#include "platform/forms/application.h"
#include "platform/process/console.h"
#include "platform/process/launch_steps.h"
#include "usage_text.h"

namespace {

// Writes a text whole to a stream; false when it could not.
bool write(std::FILE* stream, const char* text) { return std::fputs(text, stream) >= 0 && std::fflush(stream) == 0; }

// The answer to the command line when it holds arguments, as the installed launcher gives it:
// --help or --version alone print their text and end with 0; anything else is refused with the
// usage on stderr and 2. Nothing else is opened first, so neither needs a display.
int answerArguments(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]) == "--help") return write(stdout, kUsageText) ? 0 : 1;
    if (argc == 2 && std::string(argv[1]) == "--version") return write(stdout, kVersionText) ? 0 : 1;
    std::string refused = "quorrin: unexpected arguments:";
    for (int i = 1; i < argc; ++i) refused += std::string(" ") + argv[i];
    write(stderr, (refused + "\n").c_str());
    write(stderr, kUsageText);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1) return answerArguments(argc, argv);
    try {
        platform::Application.Initialize();
        platform::beginLaunchStep("creating the window");
        platform::Application.CreateForm(Form1);
    } catch (const std::exception& error) {
        platform::printLine(error.what());
        return 1;
    }
    platform::Application.Run();
    return 0;
}
