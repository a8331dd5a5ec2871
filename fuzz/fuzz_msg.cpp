// libFuzzer target: one .msg file through the message reader.

#include "extract/msgfile.h"
#include "extract/outlookmessage.h"
#include "fuzzfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    MsgFile file(fuzzFile(data, size, "msg"));
    if (file.isMessage())
        (void)messageText(readOutlookMessage(file));
    return 0;
}
