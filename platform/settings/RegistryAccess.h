#pragma once
// Per-user settings keys, in the registry's shape: a root, a key path of backslash-separated levels
// and typed values. On Windows it is the real registry; elsewhere an INI file per maker and product
// in the user's config folder, with the levels below the product as the group.

#include <QString>
#include <QVariant>
#include <memory>
#include <optional>

class QSettings;

class RegistryAccess {
public:
    enum class Root { CurrentUser, Users, LocalMachine };

    RegistryAccess();
    ~RegistryAccess();
    RegistryAccess(const RegistryAccess&) = delete;
    RegistryAccess& operator=(const RegistryAccess&) = delete;

    void setRoot(Root root) { root_ = root; }
    Root root() const { return root_; }

    // Opens "SOFTWARE\Maker\Product\Section" (any depth of at least two levels). Without `create`
    // a key that holds no values yet does not open. Returns whether the key is open.
    bool openKey(const QString& keyPath, bool create);
    void closeKey();
    bool isOpen() const { return settings_ != nullptr; }

    bool valueExists(const QString& name) const;
    [[nodiscard]] std::optional<qint32> readInteger(const QString& name) const;
    [[nodiscard]] std::optional<QString> readString(const QString& name) const;
    // Writes reach storage when the key closes; a store that can't be written loses them silently.
    void writeInteger(const QString& name, qint32 value);
    void writeString(const QString& name, const QString& value);

private:
    Root root_ = Root::CurrentUser;
    std::unique_ptr<QSettings> settings_;
    bool dirty_ = false;
};
