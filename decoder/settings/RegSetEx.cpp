/*
 * Builds a registry base path from a root, a company and a product, and reads and writes single
 * values beneath it. The constructor and each setter rebuild path and root at once, so the next
 * access goes to the new place. Bools travel as integers; integers and strings hand a small lambda
 * to one of two templates, which open the key, run the lambda and close the key.
 */
#include "settings/RegSetEx.h"

#include <QCoreApplication>

// The names are taken once, here; a later change to QCoreApplication's names reaches this object
// only through the setters.
TRegSetEx::TRegSetEx()
    : FCompanyName(QCoreApplication::organizationName())
    , FProductName(QCoreApplication::applicationName())
{
    BuildBasePath();
}

void TRegSetEx::SetRootKind(uint8_t kind)
{
    // Kinds other than 1 and 2 are stored as 0, so RootKind() returns 0 after SetRootKind(7).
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
    // Company "A" and product "B" give "SOFTWARE\A\B\", or "SOFTWARE\B\" when the company key is
    // off.
    if (FUseCompanyKey)
        FBasePath += FCompanyName + u'\\';
    FBasePath += FProductName + u'\\';
}

void TRegSetEx::WriteString(const QString& section, const QString& name, const QString& value)
{
    WriteToKey(section, [&] { Registry.writeString(name, value); });
}

void TRegSetEx::WriteInteger(const QString& section, const QString& name, int32_t value)
{
    WriteToKey(section, [&] { Registry.writeInteger(name, value); });
}

void TRegSetEx::WriteBool(const QString& section, const QString& name, bool value)
{
    WriteInteger(section, name, value ? 1 : 0);
}

QString TRegSetEx::ReadString(const QString& section, const QString& name, const QString& defaultValue)
{
    return ReadFromKey(section, defaultValue, [&] { return Registry.readString(name); });
}

int32_t TRegSetEx::ReadInteger(const QString& section, const QString& name, int32_t defaultValue)
{
    return ReadFromKey(section, defaultValue, [&] { return Registry.readInteger(name); });
}

bool TRegSetEx::ReadBool(const QString& section, const QString& name, bool defaultValue)
{
    return ReadInteger(section, name, defaultValue ? 1 : 0) != 0;
}

template <class Write>
void TRegSetEx::WriteToKey(const QString& section, Write write)
{
    if (Registry.openKey(FBasePath + section, CreateKeys))
        write();
    Registry.closeKey();
}

template <class T, class Read>
T TRegSetEx::ReadFromKey(const QString& section, const T& defaultValue, Read read)
{
    T result = defaultValue;
    // The default is returned both when the key can't be opened and when the read yields no value.
    if (Registry.openKey(FBasePath + section, false))
        result = read().value_or(defaultValue);
    Registry.closeKey();
    return result;
}
