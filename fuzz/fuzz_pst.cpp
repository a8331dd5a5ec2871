// libFuzzer target: one .pst file through the data-file reader.

#include "common/tarvolinerror.h"
#include "extract/pstfile.h"
#include "fuzzfile.h"

// Only a TarvolinError ends an input quietly; any other exception leaves this function and reaches
// the fuzzer.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    try {
        PstFile file(fuzzFile(data, size, "pst"));
        const std::unique_ptr<OutlookFolder> top = file.topFolder();
        qsizetype total = 0;
        // The handler only counts characters and always answers Continue, so nothing stops the
        // reading early and no text is kept.
        streamOutlookItems(*top, [&total](int, const QString &block) {
            total += block.size();
            return ItemFlow::Continue;
        });
    } catch (const TarvolinError &) {
    }
    return 0;
}
