// The two catalogue entry forms without their windows: the check of the entries and
// what OK does with them. The dialogs in ui/ hold the widgets and hand their texts
// over; the logic answers through the Messages port and the small view below.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/design_state.h"
#include "engine/ports.h"

namespace juv {

constexpr int kInverterEntryCount = 23;  // Edit1 .. Edit23
constexpr int kModuleEntryCount = 15;    // Edit1 .. Edit15

// The captions of the entries as the forms show them (dictionary keys); a message about an
// entry's value names the entry by its caption.
extern const std::array<const char*, kInverterEntryCount> kInverterEntryCaptions;
extern const std::array<const char*, kModuleEntryCount> kModuleEntryCaptions;

// What the logic asks of the dialog's widgets, at the moment the form's order needs it
// (the inverter form focuses before its message, the module form after it).
class EntryFormView {
public:
    virtual ~EntryFormView() = default;
    // Moves the input focus to an entry; 0 is Edit1.
    virtual void focusEntry(int index) = 0;
    // The clearing step: every entry emptied and, on the inverter form, the picture too
    // (afterwards no picture counts as loaded).
    virtual void clearForm() = 0;
};

// How an OK ended; only `Saved` closes the dialog.
enum class EntryOutcome {
    EntryEmpty,       // the first empty entry has the focus; message shown
    PictureMissing,   // message shown
    AlreadyStored,    // message shown (the inverter form also cleared and focused Edit1)
    NotStored,        // a value did not convert or the catalogue check failed; nothing shown
    ImpossibleValue,  // a value every read of the row would refuse (0 W, Voc not above
                      // Vmpp); the message names the entry, which has the focus
    WriteFailed,      // the write failed or the catalogue is read-only, nothing of it stayed;
                      // message shown
    Saved,
};

// What the inverter dialog holds when OK is pressed.
struct InverterEntries {
    std::vector<std::string> texts;  // Edit1 .. Edit23
    bool pictureLoaded = false;      // a picture was loaded since the last clearing step
    std::string picture;             // the JPEG file's bytes, unchanged
};

// Index of the first entry with no characters at all, or -1. Blanks count as filled.
int firstEmptyEntry(const std::vector<std::string>& texts);
// firstEmptyEntry, a name entry (maker, type, model) also counting as empty when it holds
// nothing but blanks and invisible characters.
int firstUnfilledEntry(const std::vector<std::string>& texts, const std::vector<int>& nameEntries);

// A decimal number in plain notation ("450", "-0.33", "3.30", ".5"), blanks around
// allowed; no exponent, no group separator. "." is the separator whatever the locale,
// as in the catalogue, whose reader refuses what this refuses.
std::optional<double> entryDecimal(const std::string& text);
// A whole number: optional sign and digits only, within the range of int.
std::optional<int> entryWhole(const std::string& text);

// The catalogue record of the 23 inverter entries, or nullopt when an entry that is
// stored as a number does not convert (Edit9, Edit10, Edit22, Edit23 decimal, Edit12
// whole). Numbers are stored in their shortest plain form ("3.30" gives "3.3"); the
// efficiencies, entered as fractions, also give the percentage texts ("0.947" gives
// "94.7%"). The model name loses the blanks and invisible characters at its ends. The
// picture is not part of the record.
std::optional<TInverterData> inverterFromEntries(const std::vector<std::string>& texts);

// The catalogue record of the 15 module entries, or nullopt when one of the numeric
// entries (all but Edit1, Edit2 and Edit11) does not convert. Maker and type lose the
// blanks and invisible characters at their ends.
std::optional<TModuleData> moduleFromEntries(const std::vector<std::string>& texts);

// OK on the inverter form: check the entries and the picture, refuse a model the
// catalogue holds (clearing the form), convert, refuse a value that every read of the row
// would refuse (the catalogue's row rules; the entry gets the focus, then the message
// names it), then insert the row and store the picture in it as one write. A failure of the check
// or the conversion is silent; a write that fails leaves nothing in the catalogue and shows
// "Database review error", or "The catalogue cannot be written: %1" (with the catalogue's name)
// when the user may not write it at all. The entries stay as they are.
EntryOutcome inverterEntryOk(const InverterEntries& form, Catalogue& catalogue,
                             const UserTexts& texts, Messages& messages, EntryFormView& view);

// OK on the module form: check the entries, refuse a maker and type pair the catalogue
// holds (nothing cleared), convert, refuse an impossible value as the inverter form does
// (the message first, then the focus) and insert. A failure of the check or the conversion
// is silent; a failed insert shows the messages of a failed inverter write.
EntryOutcome moduleEntryOk(const std::vector<std::string>& entries, Catalogue& catalogue,
                           const UserTexts& texts, Messages& messages, EntryFormView& view);

}  // namespace juv
