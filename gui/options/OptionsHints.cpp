/*
 * Builds the information balloon shown beside an option. The OptionsHint value picks one row of a
 * fixed table holding an object name, a title and a text, and a new BalloonHint is made from that
 * row. The hint is returned without a parent, so the caller gives it one, for instance by adding
 * it to a layout.
 */
#include "gui/options/OptionsHints.h"

#include "gui/widgets/BalloonHint.h"

namespace brevann {

BalloonHint* optionsHint(OptionsHint which)
{
    struct Text {
        const char* name;
        const char* title;
        const char* text;
    };
    // The enum value is used as the index, so the rows must follow the order of OptionsHint,
    // FileMode through KeepHtml. A new hint needs a row at the same position as its enum value.
    static const Text texts[] = {
        {"hint_fileMode", "File mode or Database mode",
         "Check for manually saving files (as in previous Brevann versions) and activate \"Save\" button.\r\n"
         "Uncheck for automatically saving cards after editing.\r\n"
         "Use \"Restore\" to undo all changes after file opening.\r\n\r\n"},
        {"hint_MRUcount", "Recently used files count",
         "for \"Recent files list\" in \"Gettind started\" Task panel.\r\n\r\n"},
        {"hint_maxPicWidth", "Max picture width (pixels)",
         "Wider pictures will be shrinked.\r\n"
         "Set less for more effective shrinking, but images can distort.\r\n"
         "Uncheck for unlimited width (do not stretch)\r\n\r\n"},
        {"hint_compressPic", "Compress pictures (%)",
         "Apply jpeg compression to jpg pictures (usually photos).\r\n"
         "Low rate can reduce picture quality.\r\n"
         "Recommended: 50..90%\r\n\r\n"},
        {"hint_MaxStringSize", "Max string size",
         "For experimantal purposes in Beta version.\r\n"
         "Set less for export speed, more for biger embeded pictures. \r\n"
         "Restart program after change\r\n\r\n"},
        {"hint_KeepHTML", "Keep HTML cards in file",
         "Check for opening this file in Android without exporting to .qvmdbs file. \r\n"
         "This can slow down a program and increase file size a lot.\r\n"
         "The file will be rebuild after this change.\r\n\r\n"},
    };
    const Text& t = texts[static_cast<int>(which)];
    auto* hint = new BalloonHint(QString::fromUtf8(t.title), QString::fromUtf8(t.text));
    // The object name comes from the table's first column, not from the title.
    hint->setObjectName(QLatin1String(t.name));
    return hint;
}

}  // namespace brevann
