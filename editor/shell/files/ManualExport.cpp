/*
 * Makes sure the data folder exists, then writes the embedded manual through replaceFileContent; a
 * folder failure returns before any write.
 */
#include "shell/files/ManualExport.h"

#include "resources/EmbeddedResources.h"
#include "store/AtomicFile.h"
#include "store/DataFolder.h"

juce::Result exportEmbeddedManual()
{
    const auto manual = DataFolder::manual();
    const auto embeddedSize = static_cast<juce::int64> (BinaryData::Varnholt_QZ61Editor_Owners_Manual_pdfSize);

    if (auto folder = DataFolder::ensureExists(); folder.failed())
        return folder;

    // Only the size is checked: an existing file of the same size but other bytes is kept.
    if (manual.existsAsFile() && manual.getSize() == embeddedSize)
        return juce::Result::ok();

    return replaceFileContent (manual, BinaryData::Varnholt_QZ61Editor_Owners_Manual_pdf,
                               static_cast<size_t> (embeddedSize));
}
