/*
 * Passes the arguments and the standard output and error streams to Run; its result becomes the
 * exit status.
 */
#include <iostream>

#include "tools/mkprojector/MkProjector.h"

int main(int argc, char** argv) { return mkprojector::Run(argc, argv, std::cout, std::cerr); }
