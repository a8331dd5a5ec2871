#pragma once

#include "decoder.h"
#include "outlookmessage.h"

#include <functional>
#include <memory>
#include <optional>

// The most items read from one Outlook data file.
constexpr int MaxOutlookItems = 9999;

// A folder of an Outlook data file.
class OutlookFolder
{
public:
    virtual ~OutlookFolder() = default;

    // The sub-folder with this name, or null when there is none.
    virtual std::unique_ptr<OutlookFolder> subFolder(const QString &name) = 0;
    // How many items the folder holds directly (sub-folders not counted).
    virtual int itemCount() const = 0;
    // Item index (0-based); nullopt when the item cannot be read.
    virtual std::optional<OutlookMessage> item(int index) = 0;
};

enum class ItemFlow { Continue, Stop };

// Receives the block of one item (see messageBlock) with its number.
using OutlookBlockHandler = std::function<ItemFlow(int number, const QString &block)>;

// Reads the items directly in top's sub-folder "Inbox", or in top when it has
// none, and hands the blocks of the first MaxOutlookItems of them to handler in
// order. Item i (1-based) has number i; an item that cannot be read gives no
// block, and the next keeps its own number. Ends early when handler answers Stop;
// throws RunStopped when the run is stopped (checked between items). Errors of
// the folders (TarvolinError) are passed on.
void streamOutlookItems(OutlookFolder &top, const OutlookBlockHandler &handler,
                        const DecodeContext &context = {});
