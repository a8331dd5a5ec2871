#pragma once

#include "decoder.h"

#include <QLatin1StringView>
#include <QStringList>
#include <span>
#include <vector>

// The decoder table: one row per way a document becomes text, in the order
// the per-file evaluation tries them. The "Options" menu items, the settings
// keys of the decoder switches, the command line's --decode names and the
// per-file dispatch are all read from it, so a new decoder is its own files
// and one row here (with its DecoderId).

// The office program a row needs; its registration is checked when a run starts.
enum class OfficeProgram { None, Word, Excel, PowerPoint, Outlook };
inline constexpr int officeProgramCount = int(OfficeProgram::Outlook) + 1;

// When a row takes a file with one of its extensions.
enum class DecoderGate {
    Always,      // whenever its program (if any) is present
    Switch,      // while its own switch ("Decode ... Files") is on
    DocxBuiltin, // while the DOCX choice is "Built-in Decoder"
    DocxOffice,  // while the DOCX choice is "Microsoft Word" and its program is present
};

// Where the menu item of a switch stands.
enum class DecoderMenu { None, Options, EmailFiles };

struct DecoderRow
{
    DecoderId id;
    QStringList extensions; // lower case, with the dot
    DecoderGate gate;
    OfficeProgram program = OfficeProgram::None;
    // The switch: its settings key ("ON"/"OFF"), the caption and object name
    // of its checkable menu item, and the submenu it stands in. Null for
    // rows without a switch.
    const char *settingsKey = nullptr;
    const char *menuCaption = nullptr;
    const char *menuObjectName = nullptr;
    DecoderMenu menu = DecoderMenu::None;
    // Its name in tarvolin-cli's --decode list; null when not offered there.
    const char *cliName = nullptr;
    // The decoding; empty when this build has none (the file is then read as
    // plain text).
    DecoderFunction decode = {};
    // Whether several files may be decoded on several threads at once.
    bool severalThreads = false;

    bool takes(const QString &extensionLower) const { return extensions.contains(extensionLower); }
    bool hasSwitch() const { return settingsKey != nullptr; }
    QLatin1StringView key() const { return QLatin1StringView(settingsKey); }
};

// Every row, in DecoderId order.
std::span<const DecoderRow> decoderTable();
const DecoderRow &decoderRow(DecoderId id);
// Every row in the order the user meets them in the "Options" menu: rows
// without a switch item (the DOCX and PDF choices come first there), then the
// items of "Options", then those of "Decode Email Files".
std::vector<const DecoderRow *> decoderRowsInMenuOrder();

// The decoding of a row, or an empty function when this build has none.
DecoderFunction findDecoder(DecoderId id);
