/*
 * Checks that UniqueName keeps a free name and otherwise appends _1, _2 and so on until the
 * callback reports one as not taken.
 */
#include "paneldesc/components/UniqueName.h"

#include <gtest/gtest.h>

#include <set>

TEST(UniqueName, TheNameItselfWhenItIsFree) {
    EXPECT_EQ(UniqueName("Panel1", [](const std::string&) { return false; }), "Panel1");
}

TEST(UniqueName, TheFirstFreeNumberedName) {
    // Panel1_3 fills the gap before Panel1_4.
    const std::set<std::string> taken = {"Panel1", "Panel1_1", "Panel1_2", "Panel1_4"};
    EXPECT_EQ(UniqueName("Panel1", [&](const std::string& name) { return taken.count(name) != 0; }), "Panel1_3");
}

TEST(UniqueName, TheEmptyName) {
    EXPECT_EQ(UniqueName("", [](const std::string& name) { return name.empty(); }), "_1");
}
