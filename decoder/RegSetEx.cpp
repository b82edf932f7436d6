/*
 * Reads and writes named settings under one registry base path, built from the root kind, the
 * company name and the product name. The setters rebuild that path at once, so the next access
 * uses it. Each access opens the section's key, handles one value and closes the key again.
 */
#include "RegSetEx.h"

#include <QCoreApplication>

// Copies the application's names as they are now; a later change to them has to come in through
// the setters.
TRegSetEx::TRegSetEx()
    : FCompanyName(QCoreApplication::organizationName())
    , FProductName(QCoreApplication::applicationName())
{
    BuildBasePath();
}

void TRegSetEx::SetRootKind(uint8_t kind)
{
    // Kinds other than 1 and 2 become 0, which BuildBasePath maps to the local machine root.
    FRootKind = (kind == 1 || kind == 2) ? kind : 0;
    BuildBasePath();
}

void TRegSetEx::SetCompanyName(const QString& name)
{
    FCompanyName = name;
    BuildBasePath();
}

void TRegSetEx::SetProductName(const QString& name)
{
    FProductName = name;
    BuildBasePath();
}

void TRegSetEx::SetUseCompanyKey(bool use)
{
    FUseCompanyKey = use;
    BuildBasePath();
}

void TRegSetEx::BuildBasePath()
{
    switch (FRootKind) {
    case 1: Registry.setRoot(RegistryAccess::Root::CurrentUser); break;
    case 2: Registry.setRoot(RegistryAccess::Root::Users); break;
    default: Registry.setRoot(RegistryAccess::Root::LocalMachine); break;
    }
    FBasePath = QStringLiteral("SOFTWARE\\");
    if (FUseCompanyKey)
        FBasePath += FCompanyName + u'\\';
    FBasePath += FProductName + u'\\';
}

bool TRegSetEx::OpenForWrite(const QString& section)
{
    return Registry.openKey(FBasePath + section, CreateKeys);
}

bool TRegSetEx::OpenForRead(const QString& section)
{
    // CreateKeys applies to writes only; reads pass false in its place.
    return Registry.openKey(FBasePath + section, false);
}

void TRegSetEx::WriteString(const QString& section, const QString& name, const QString& value)
{
    if (OpenForWrite(section))
        Registry.writeString(name, value);
    Registry.closeKey();
}

void TRegSetEx::WriteInteger(const QString& section, const QString& name, int32_t value)
{
    if (OpenForWrite(section))
        Registry.writeInteger(name, value);
    Registry.closeKey();
}

void TRegSetEx::WriteBool(const QString& section, const QString& name, bool value)
{
    WriteInteger(section, name, value ? 1 : 0);
}

QString TRegSetEx::ReadString(const QString& section, const QString& name, const QString& defaultValue)
{
    QString result = defaultValue;
    // The default stands both when the key doesn't open and when it yields no value for the name.
    if (OpenForRead(section))
        result = Registry.readString(name).value_or(defaultValue);
    Registry.closeKey();
    return result;
}

int32_t TRegSetEx::ReadInteger(const QString& section, const QString& name, int32_t defaultValue)
{
    int32_t result = defaultValue;
    if (OpenForRead(section))
        result = Registry.readInteger(name).value_or(defaultValue);
    Registry.closeKey();
    return result;
}

bool TRegSetEx::ReadBool(const QString& section, const QString& name, bool defaultValue)
{
    // A stored number other than 0 reads as true; the default travels as 1 or 0.
    return ReadInteger(section, name, defaultValue ? 1 : 0) != 0;
}
