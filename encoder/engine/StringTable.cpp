/*
 * Maps message ids to the English texts shown to the user, for the dialogs and the command line
 * alike.
 */
#include "engine/StringTable.h"

#include <map>

QString StringTableText(int id)
{
    // Built once, on the first call, and shared by later ones. Some texts hold a line break; the
    // command-line tests look for the part before it, so a change to a first line shows there. A
    // new id needs a row here as well as its constant in the header, or its message comes out
    // empty.
    static const std::map<int, QString> table = {
        {IdsAboutMenuItem, QStringLiteral("&About Orvello...")},
        {IdsCorruptInput, QStringLiteral("The given input file is either corrupted or not in .WAV format.")},
        {IdsNotPlainPcm, QStringLiteral("The selected .WAV file is not plain PCM data.")},
        {IdsInputNotOpened, QStringLiteral("The input file could not be opened.")},
        {IdsOutputNotOpened, QStringLiteral("The output file could not be opened.")},
        {IdsOutputIncomplete, QStringLiteral("The output file could not be written completely.")},
        {IdsCodecMissing, QStringLiteral("To work properly, this program requires the presence of\n"
                                         "the Quenby MPEG Layer-3 ACM Audio Codec on your system!")},
        {IdsWindowsTooOld, QStringLiteral("This program requires Microsoft Windows 95\n or Windows NT 4.0 or later.")},
        {IdsOutputIsInput, QStringLiteral("The output file is the input file itself.\n"
                                          "Please choose another name for the output file.")},
        {IdsNoFormats, QStringLiteral("The installed codecs offer no Layer-3 format for the selected .WAV file.")},
        {IdsInputNotRead, QStringLiteral("The input file could not be read completely.")},
        {IdsConversionFailed, QStringLiteral("The Layer-3 codec could not convert the input file.")},
        {IdsInputNotRegular, QStringLiteral("The input file is not a regular file (a device, a pipe or a folder).")},
    };
    const auto it = table.find(id);
    // An unknown id is no error here: the caller gets a null QString.
    return it == table.end() ? QString() : it->second;
}
