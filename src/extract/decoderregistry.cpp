#include "decoder.h"

DecoderFunction findDecoder(DecoderId id)
{
    switch (id) {
    // Each decoder registers itself here.
    default:
        return {};
    }
}
