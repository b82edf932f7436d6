#pragma once
// Typed values under one per-user settings key: "SOFTWARE\<company>\<product>\<section>". The key is
// opened and closed around every single value; a key that can't be opened loses the write silently.

#include "settings/RegistryAccess.h"

#include <QString>
#include <cstdint>

class TRegSetEx {
public:
    TRegSetEx();

    // 1 the current user, 2 all users, anything else the machine.
    void SetRootKind(uint8_t kind);
    int32_t RootKind() const { return FRootKind; }
    void SetCompanyName(const QString& name);
    QString CompanyName() const { return FCompanyName; }
    void SetProductName(const QString& name);
    QString ProductName() const { return FProductName; }
    void SetUseCompanyKey(bool use);
    bool UseCompanyKey() const { return FUseCompanyKey; }
    // "SOFTWARE\", then the company and the product, each followed by a backslash.
    QString BasePath() const { return FBasePath; }

    void WriteString(const QString& section, const QString& name, const QString& value);
    void WriteInteger(const QString& section, const QString& name, int32_t value);
    void WriteBool(const QString& section, const QString& name, bool value);
    QString ReadString(const QString& section, const QString& name, const QString& defaultValue);
    int32_t ReadInteger(const QString& section, const QString& name, int32_t defaultValue);
    // Any stored number other than 0 reads true.
    bool ReadBool(const QString& section, const QString& name, bool defaultValue);

    bool CreateKeys = true; // a write creates a missing key

private:
    void BuildBasePath();
    // Opens the section's key (creating it when CreateKeys), writes, and closes it in every case.
    template <class Write>
    void WriteToKey(const QString& section, Write write);
    // Opens the section's key without creating it, reads, and closes it; the default when absent.
    template <class T, class Read>
    T ReadFromKey(const QString& section, const T& defaultValue, Read read);

    RegistryAccess Registry;
    int32_t FRootKind = 0;
    QString FCompanyName;
    QString FProductName;
    bool FUseCompanyKey = true;
    QString FBasePath;
};
