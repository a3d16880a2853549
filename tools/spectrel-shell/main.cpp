/*
 * Hands the arguments after the program name to ShellMain and returns its status.
 */
#include "shell_main.h"

#include <iostream>

int main(int argc, char** argv)
{
    return spectrel::shell::ShellMain(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
