// Prints the names of the vector levels this machine runs, one a line from the plainest, for the test command.
#include "paneldesc/core/VectorLevel.h"

#include <iostream>

int main() {
    for (int level = 0; level <= static_cast<int>(SupportedVectorLevel()); ++level)
        std::cout << VectorLevelName(static_cast<TVectorLevel>(level)) << '\n';
}
