// Prints the names of the vector levels this machine runs, one a line from the plainest, for the test command.
#include "paneldesc/core/VectorLevel.h"

#include <iostream>

int main() {
    for (TVectorLevel level : RunnableVectorLevels()) std::cout << VectorLevelName(level) << '\n';
}
