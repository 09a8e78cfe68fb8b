#pragma once
// A component name made unique the one way that both reading a description and creating the window use.

#include <functional>
#include <string>

// The name itself when it is not taken, else the first of the name followed by "_1", "_2" and so on that is not.
std::string UniqueName(const std::string& name, const std::function<bool(const std::string&)>& taken);
