// The game in a window. See desktop_app.h for what it shows and how it is played, and
// client_options.h for the command line.

#include <variant>

#include "app/desktop/client_options.h"
#include "app/desktop/desktop_app.h"

int main(int argc, char** argv) {
    const auto parsed = Desktop::ParseClientOptions(argc, argv);
    if (const int* status = std::get_if<int>(&parsed)) return *status;
    return Desktop::RunClient(std::get<Desktop::ClientOptions>(parsed));
}
