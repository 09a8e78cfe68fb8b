#pragma once
// What the test program's start was told about its screen.

// The density that the screen configuration of this run gives, or 0 when no configuration was named.
int ExpectedScreenDensity();
