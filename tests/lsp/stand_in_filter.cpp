// A stand-in for the wizard's filter in the language server's tests: reads
// all of standard input and answers as the environment says.
//   STAND_IN_MODE   finish (the default): the input upper-cased, or for no
//                   input a new box without a line break; exit 0.
//                   close: the input unchanged, exit 1.
//                   bad: the input unchanged, one line on standard error, exit 2.
//   STAND_IN_WAIT   a file to wait for before answering (the window open).
//   STAND_IN_RECORD a file to write the arguments and the input to.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <thread>

int main(int argc, char** argv)
{
    const std::string input((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
    const char* mode = std::getenv("STAND_IN_MODE");
    const std::string how = mode ? mode : "finish";
    if (const char* record = std::getenv("STAND_IN_RECORD")) {
        std::ofstream out(record, std::ios::binary);
        for (int i = 1; i < argc; ++i)
            out << argv[i] << '\n';
        out << input;
    }
    if (const char* wait = std::getenv("STAND_IN_WAIT")) {
        for (int i = 0; i < 3000 && !std::filesystem::exists(wait); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (how == "close") {
        std::cout << input;
        return 1;
    }
    if (how == "bad") {
        std::cout << input;
        std::cerr << "stand-in: the input holds no message box\n";
        return 2;
    }
    if (input.empty()) {
        std::cout << "MsgBox \"New\"";
        return 0;
    }
    std::string out = input;
    for (char& c : out) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    std::cout << out;
    return 0;
}
