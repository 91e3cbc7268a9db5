/*
 * Keeps every named control in a map keyed by name, with order_ listing the names in the order
 * they were added. Each setter looks its control up (an unknown name throws std::out_of_range),
 * changes it, then calls changed, which passes the name to every listener, or an empty name for
 * window-level state. Change handlers run only from the user methods and from setText on a number
 * input.
 */
#include "engine/page_model.h"

#include <stdexcept>

namespace juv {

// try_emplace makes a second add throw before order_ grows, so order_ and controls_ always hold
// the same names.
Control& PageModel::add(const std::string& name, ControlKind kind, const std::string& text) {
    auto [it, inserted] = controls_.try_emplace(name);
    if (!inserted) throw std::logic_error("display declared twice: " + name);
    order_.push_back(name);
    it->second.kind = kind;
    it->second.text = text;
    return it->second;
}

void PageModel::addMenuItem(const std::string& menu, const std::string& caption,
                            const std::string& text) {
    menu_.push_back(MenuItem{menu, caption, text});
}

void PageModel::onChange(const std::string& name, Handler handler) {
    // Registering for an unknown name throws here; a second registration for the same name
    // replaces the first handler.
    mutableControl(name);  // the display must exist
    handlers_[name] = std::move(handler);
}

int PageModel::addListener(Listener listener) {
    // Keys start at 1 and only grow, so a removed key is never handed out again.
    listeners_.emplace_back(++nextListenerKey_, std::move(listener));
    return nextListenerKey_;
}

void PageModel::removeListener(int key) {
    std::erase_if(listeners_, [key](const auto& entry) { return entry.first == key; });
}

bool PageModel::has(const std::string& name) const { return controls_.count(name) != 0; }

const Control& PageModel::control(const std::string& name) const {
    auto it = controls_.find(name);
    if (it == controls_.end()) throw std::out_of_range("no display named " + name);
    return it->second;
}

Control& PageModel::mutableControl(const std::string& name) {
    auto it = controls_.find(name);
    if (it == controls_.end()) throw std::out_of_range("no display named " + name);
    return it->second;
}

const std::string& PageModel::text(const std::string& name) const { return control(name).text; }

void PageModel::changed(const std::string& name) {
    for (const auto& [key, listener] : listeners_) listener(name);
}

void PageModel::runHandler(const std::string& name) {
    auto it = handlers_.find(name);
    // A name with no handler, or with an empty one, is not an error.
    if (it != handlers_.end() && it->second) it->second();
}

void PageModel::setText(const std::string& name, const std::string& text) {
    Control& c = mutableControl(name);
    // The selection is resolved before the equality check, so setting a list's current text again
    // still re-selects it; for items {"A","B"}, "B" gives itemIndex 1 and "C" gives -1.
    if (c.kind == ControlKind::List) {
        // A list that shows one of its items has that item selected.
        c.itemIndex = -1;
        for (size_t i = 0; i < c.items.size(); ++i)
            if (c.items[i] == text) {
                c.itemIndex = static_cast<int>(i);
                break;
            }
    }
    // Unchanged text neither notifies listeners nor runs a handler.
    if (c.text == text) return;
    c.text = text;
    changed(name);
    // Only a number input runs its handler here, before setText returns; a list never does.
    if (c.kind == ControlKind::NumberInput) runHandler(name);
}

void PageModel::setMark(const std::string& name, TCheckMark mark) {
    Control& c = mutableControl(name);
    if (c.mark == mark) return;
    c.mark = mark;
    changed(name);
}

void PageModel::setItems(const std::string& name, std::vector<std::string> items) {
    Control& c = mutableControl(name);
    c.items = std::move(items);
    c.itemIndex = -1;
    changed(name);
}

void PageModel::addItem(const std::string& name, const std::string& item) {
    mutableControl(name).items.push_back(item);
    changed(name);
}

void PageModel::setItemIndex(const std::string& name, int index) {
    Control& c = mutableControl(name);
    // An index past the last item becomes -1; with no selection the text is kept as it was.
    if (index >= static_cast<int>(c.items.size())) index = -1;
    c.itemIndex = index;
    if (index >= 0) c.text = c.items[static_cast<size_t>(index)];
    // Listeners hear of every call, even one that leaves the selection as it was.
    changed(name);
}

void PageModel::setEnabled(const std::string& name, bool enabled) {
    Control& c = mutableControl(name);
    if (c.enabled == enabled) return;
    c.enabled = enabled;
    changed(name);
}

void PageModel::setReadOnly(const std::string& name, bool readOnly) {
    Control& c = mutableControl(name);
    if (c.readOnly == readOnly) return;
    c.readOnly = readOnly;
    changed(name);
}

void PageModel::setVisible(const std::string& name, bool visible) {
    Control& c = mutableControl(name);
    if (c.visible == visible) return;
    c.visible = visible;
    changed(name);
}

void PageModel::setPicture(const std::string& name, const std::string& bytes) {
    mutableControl(name).picture = bytes;
    changed(name);
}

void PageModel::setGeometry(const std::string& name, int top, int height, int width) {
    Control& c = mutableControl(name);
    c.top = top;
    c.height = height;
    c.width = width;
    changed(name);
}

void PageModel::setBars(const std::string& name, std::vector<std::string> labels,
                        std::vector<double> values) {
    Control& c = mutableControl(name);
    c.items = std::move(labels);
    c.values = std::move(values);
    changed(name);
}

bool PageModel::effectivelyEnabled(const std::string& name) const {
    const Control& c = control(name);
    if (!c.enabled) return false;
    // Walks up the chain of enclosing group boxes, so a control counts as enabled only if every
    // box on that chain is; a group name with no control throws std::out_of_range.
    return c.group.empty() || effectivelyEnabled(c.group);
}

void PageModel::userChoose(const std::string& name, int index) {
    Control& c = mutableControl(name);
    // A bad index throws before anything changes.
    if (index < 0 || index >= static_cast<int>(c.items.size()))
        throw std::out_of_range("no item " + std::to_string(index) + " in " + name);
    c.itemIndex = index;
    c.text = c.items[static_cast<size_t>(index)];
    changed(name);
    // No equality check here: picking the item already selected still notifies and runs the
    // handler.
    runHandler(name);
}

void PageModel::userType(const std::string& name, const std::string& text) {
    Control& c = mutableControl(name);
    // Unlike userChoose, typing the same text again does nothing; otherwise the handler runs
    // whatever the control's kind.
    if (c.text == text) return;
    c.text = text;
    changed(name);
    runHandler(name);
}

void PageModel::setCurrentPage(int index) {
    currentPage_ = index;
    // The empty name tells listeners that the window, not one control, changed.
    changed({});
}

void PageModel::setCaption(const std::string& caption) {
    caption_ = caption;
    changed({});
}

MenuItem& PageModel::menuItem(const std::string& caption) {
    // The first item with that caption wins; a caption that matches none throws.
    for (auto& item : menu_)
        if (item.caption == caption) return item;
    throw std::out_of_range("no menu item " + caption);
}

void PageModel::setMenuEnabled(const std::string& caption, bool enabled) {
    menuItem(caption).enabled = enabled;
    changed({});
}

void PageModel::setMenuVisible(const std::string& caption, bool visible) {
    menuItem(caption).visible = visible;
    changed({});
}

void PageModel::setRange(const std::string& name, int minimum, int maximum) {
    Control& c = mutableControl(name);
    c.minimum = minimum;
    c.maximum = maximum;
    changed(name);
}

void PageModel::setMenuChecked(const std::string& caption, bool checked) {
    menuItem(caption).checked = checked;
    changed({});
}

}  // namespace juv
