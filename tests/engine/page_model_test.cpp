// The page model's one rule: a number input set from code runs its change handling
// like typing; a list never does. And its listeners come and go.
#include "engine/page_model.h"

#include <gtest/gtest.h>

namespace juv {
namespace {

TEST(PageModel, CodeChangesRunTheHandlingOfNumberInputsOnlyWhenTheTextChanges) {
    PageModel page;
    page.add("SpinEdit1", ControlKind::NumberInput, "0");
    page.add("ComboBox1", ControlKind::List).items = {"a", "b"};
    int spins = 0, lists = 0;
    page.onChange("SpinEdit1", [&] { ++spins; });
    page.onChange("ComboBox1", [&] { ++lists; });

    page.setText("SpinEdit1", "5");
    page.setText("SpinEdit1", "5");  // unchanged: nothing runs
    page.setText("ComboBox1", "b");
    page.setItemIndex("ComboBox1", 0);
    EXPECT_EQ(spins, 1);
    EXPECT_EQ(lists, 0);
    EXPECT_EQ(page.control("ComboBox1").text, "a");

    page.userChoose("ComboBox1", 1);  // the user's choice does run it
    EXPECT_EQ(lists, 1);
    EXPECT_EQ(page.text("ComboBox1"), "b");
    EXPECT_THROW(page.userChoose("ComboBox1", 2), std::out_of_range);
    EXPECT_THROW(page.setText("Nowhere", "x"), std::out_of_range);
}

TEST(PageModel, ARemovedListenerHearsNoMore) {
    PageModel page;
    page.add("Label1", ControlKind::Label);
    std::vector<std::string> first, second;
    const int key = page.addListener([&](const std::string& name) { first.push_back(name); });
    page.addListener([&](const std::string& name) { second.push_back(name); });
    page.setText("Label1", "x");
    page.removeListener(key);
    page.setText("Label1", "y");
    EXPECT_EQ(first, std::vector<std::string>{"Label1"});
    EXPECT_EQ(second, (std::vector<std::string>{"Label1", "Label1"}));
}

TEST(PageModel, AControlInADisabledGroupIsNotEnabled) {
    PageModel page;
    page.add("RzGroupBox5", ControlKind::GroupBox);
    page.add("SpinEdit12", ControlKind::NumberInput).group = "RzGroupBox5";
    EXPECT_TRUE(page.effectivelyEnabled("SpinEdit12"));
    page.setEnabled("RzGroupBox5", false);
    EXPECT_FALSE(page.effectivelyEnabled("SpinEdit12"));
    EXPECT_TRUE(page.control("SpinEdit12").enabled);
}

}  // namespace
}  // namespace juv
