// The page model: every named display of the main window with its text, mark,
// items, selection and enabled / read-only / visible flags. The workflow writes
// and reads it; the Qt window is a view of it; the replay tool prints it.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/design_state.h"

namespace juv {

enum class ControlKind {
    Label,        // plain text, written by code only
    TextField,    // one-line text; read-only fields show figures, editable ones take free text
    NumberInput,  // integer spin field: a text change from code runs its change handling
    List,         // drop-down list: code changes never run its change handling
    Memo,         // multi-line read-only text
    Mark,         // mark picture showing a TCheckMark
    Picture,      // picture box (the inverter's product picture)
    GroupBox,     // container whose enabled flag disables its inputs
    Page,         // a tab of the left page control
    Chart,        // bar chart: items are the bar labels, values the bar heights
    Button,       // push button
};

struct Control {
    ControlKind kind = ControlKind::Label;
    std::string text;
    TCheckMark mark = cmNone;
    std::vector<std::string> items;
    int itemIndex = -1;  // selected item, -1 for none
    bool enabled = true;
    bool readOnly = false;
    bool visible = true;
    int minimum = 0, maximum = 0;                  // range of a number input
    std::string picture;                           // encoded picture bytes (Picture)
    int top = 0, left = 0, width = 0, height = 0;  // geometry in pixels (Picture)
    std::string group;                             // enclosing group box, if any
    std::vector<double> values;                    // bar heights (Chart)
};

struct MenuItem {
    std::string menu;     // designed caption of its menu
    std::string caption;  // designed caption of the item
    std::string text;     // caption as shown
    bool enabled = true;
    bool visible = true;
    bool checked = false;
};

class PageModel {
public:
    using Handler = std::function<void()>;
    using Listener = std::function<void(const std::string& name)>;

    // --- building ------------------------------------------------------
    Control& add(const std::string& name, ControlKind kind, const std::string& text = {});
    void addMenuItem(const std::string& menu, const std::string& caption, const std::string& text);
    // The change handling of an input or a list.
    void onChange(const std::string& name, Handler handler);
    // Called after every change of a control (name) or of the window (""), for the view.
    // Returns a key for removeListener.
    int addListener(Listener listener);
    void removeListener(int key);

    bool has(const std::string& name) const;
    const Control& control(const std::string& name) const;
    const std::vector<std::string>& names() const { return order_; }

    // --- what code does --------------------------------------------------
    const std::string& text(const std::string& name) const;
    // Sets the text; a number input whose text changes runs its change handling
    // at once, before this returns, exactly as if the user had typed it.
    void setText(const std::string& name, const std::string& text);
    void setMark(const std::string& name, TCheckMark mark);
    void setItems(const std::string& name, std::vector<std::string> items);
    void addItem(const std::string& name, const std::string& item);
    // Selects an item (its text becomes the list text) or none (-1, text kept).
    void setItemIndex(const std::string& name, int index);
    void setEnabled(const std::string& name, bool enabled);
    void setReadOnly(const std::string& name, bool readOnly);
    void setVisible(const std::string& name, bool visible);
    void setPicture(const std::string& name, const std::string& bytes);
    void setGeometry(const std::string& name, int top, int height, int width);
    void setBars(const std::string& name, std::vector<std::string> labels,
                 std::vector<double> values);
    // Range of a number input; its text is left as it is.
    void setRange(const std::string& name, int minimum, int maximum);
    // Enabled and, for a control inside a group box, its group enabled too.
    bool effectivelyEnabled(const std::string& name) const;

    // --- what the user does ----------------------------------------------
    // The user picks item `index` of a list: selection and text change, then its
    // change handling runs.
    void userChoose(const std::string& name, int index);
    // The user changes the text of an input (number input or editable text field).
    void userType(const std::string& name, const std::string& text);

    // --- window-level state ------------------------------------------------
    int currentPage() const { return currentPage_; }
    void setCurrentPage(int index);
    const std::vector<std::string>& pageNames() const { return pages_; }
    void setPages(std::vector<std::string> pages) { pages_ = std::move(pages); }

    const std::string& caption() const { return caption_; }
    void setCaption(const std::string& caption);

    std::vector<MenuItem>& menuItems() { return menu_; }
    const std::vector<MenuItem>& menuItems() const { return menu_; }
    MenuItem& menuItem(const std::string& caption);
    void setMenuEnabled(const std::string& caption, bool enabled);
    void setMenuVisible(const std::string& caption, bool visible);
    void setMenuChecked(const std::string& caption, bool checked);

private:
    Control& mutableControl(const std::string& name);
    void changed(const std::string& name);
    void runHandler(const std::string& name);

    std::map<std::string, Control> controls_;
    std::vector<std::string> order_;
    std::map<std::string, Handler> handlers_;
    std::vector<std::pair<int, Listener>> listeners_;
    int nextListenerKey_ = 0;
    std::vector<std::string> pages_;
    int currentPage_ = 0;
    std::string caption_;
    std::vector<MenuItem> menu_;
};

}  // namespace juv
