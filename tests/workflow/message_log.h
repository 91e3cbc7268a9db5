// The message boxes a test's code shows, and the entry forms' focus moves and clearing
// step, recorded in the order they happen.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/ports.h"
#include "workflow/entry_forms.h"

namespace juv::testing {

class MessageLog : public Messages, public EntryFormView {
public:
    std::vector<std::string> shown;   // the texts of the message boxes
    std::vector<std::string> events;  // "message <text>", "focus Edit<n>", "clear"
    std::function<void()> onClear;    // what the form's clearing step empties

    void show(const std::string& text) override {
        shown.push_back(text);
        events.push_back("message " + text);
    }
    void focusEntry(int index) override {
        events.push_back("focus Edit" + std::to_string(index + 1));
    }
    void clearForm() override {
        events.push_back("clear");
        if (onClear) onClear();
    }
    void clear() {
        shown.clear();
        events.clear();
    }
};

}  // namespace juv::testing
