/*
 * Turns the fields of a request, as typed or parsed, into the values a run reads. folderOptions()
 * builds the per-folder snapshot, liveOptions() wraps it with the error and decoder choices, and
 * runSettings() resolves the decoder switches and the encoding against the office checks. Each
 * derived value is recomputed from the fields on every call, so the fields stay the only state.
 */
#include "searchrequest.h"

#include "search/searchrun.h"
#include "search/sizelimit.h"

QString SearchRequest::filterText() const
{
    return EditFileText.isEmpty() && !casesensitivefile ? QStringLiteral("*") : EditFileText;
}

qint64 SearchRequest::EditIgnoreSizeInt64() const
{
    return parseSizeLimit(EditIgnoreSize);
}

int SearchRequest::EditTextLinesCount() const
{
    return editLineCount(EditText);
}

QString SearchRequest::problem() const
{
    return filterProblem(filterText(), casesensitivefile);
}

void SearchRequest::setFilterCaseSensitive(bool on)
{
    // Returns early when nothing changes, so repeated calls never wrap the filter in more stars.
    if (on == casesensitivefile)
        return;
    casesensitivefile = on;
    if (on) {
        EditFileText.remove(u'*');
        EditFileText.remove(u'?');
    } else {
        // Example: filter "txt" turned off gives "*txt*", so names containing it still match;
        // turning the box on again strips both stars back to "txt".
        EditFileText = EditFileText.isEmpty() ? QStringLiteral("*") : u'*' + EditFileText + u'*';
    }
}

OptionSnapshot SearchRequest::folderOptions() const
{
    OptionSnapshot o;
    o.casesensitiveignore = casesensitiveignore;
    o.casesensitivefile = casesensitivefile;
    o.casesensitivetext = casesensitivetext;
    o.EditIgnoreSizeInt64 = EditIgnoreSizeInt64();
    o.EditIgnoreSize = EditIgnoreSize;
    o.EditIgnore = trimOneLineBreak(EditIgnore);
    o.EditFileText = filterText();
    o.EditText = trimOneLineBreak(EditText);
    o.EditTextLinesCount = EditTextLinesCount();
    o.CheckBoxIncludeSubfolders = CheckBoxIncludeSubfolders;
    o.ListFilesWhereTextIsMissing = ListFilesWhereTextIsMissing;
    return o;
}

LiveOptions SearchRequest::liveOptions() const
{
    LiveOptions live;
    live.folder = folderOptions();
    live.ShowErrorsFlag = ShowErrorsFlag;
    live.DocxDecoder = DocxDecoder;
    live.pdfWay = pdfWay;
    return live;
}

RunSettings SearchRequest::runSettings(const OfficeRegistration &office) const
{
    RunSettings settings;
    settings.switches = decoderSwitchesFor(decoders, office);
    settings.AutoDetectEncoding = encoding.automatic;
    if (!encoding.automatic)
        settings.ForcedEncoding = encoding.forced;
    return settings;
}
