#include "shell/files/ManualExport.h"

#include "resources/EmbeddedResources.h"
#include "store/AtomicFile.h"
#include "store/DataFolder.h"

juce::String exportEmbeddedManual()
{
    const auto manual = DataFolder::manual();
    const auto embeddedSize = static_cast<juce::int64> (BinaryData::Varnholt_QZ61Editor_Owners_Manual_pdfSize);

    if (! DataFolder::ensureExists())
        return manual.getFullPathName();

    if (manual.existsAsFile() && manual.getSize() == embeddedSize)
        return manual.getFullPathName();

    replaceFileContent (manual, BinaryData::Varnholt_QZ61Editor_Owners_Manual_pdf,
                        static_cast<size_t> (embeddedSize));
    return manual.getFullPathName();
}
