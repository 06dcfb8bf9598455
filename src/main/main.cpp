#include <exception>

#include "form1.h"
#include "platform/forms/application.h"
#include "platform/process/console.h"
#include "platform/process/launch_steps.h"

int main() {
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
