#include "app/Program.h"

int main(int argc, char** argv) { return zabuki::app::RunProgram(argc, argv); }
