/*
 * Keeps at most one key open, as a QSettings object placed on that key, and does the typed reads
 * and writes through it. Opening a key first closes the one before, even when the new one then
 * fails to open. Writes mark the object as dirty, and closing or destroying the access syncs them.
 * With no key open, reads return nothing and writes do nothing.
 */
#include "settings/RegistryAccess.h"

#include <QSettings>
#include <QStringList>

namespace {

struct KeyLocation {
    QString organisation;
    QString application;
    QString group;
};

// "SOFTWARE\Maker\Product\Section" -> maker, product, "Section". A leading "SOFTWARE" level is the
// registry's own and names no file; with a single level left, it names both maker and product.
std::optional<KeyLocation> locate(const QString& keyPath)
{
    // Skipping empty parts makes leading, doubled and trailing backslashes harmless.
    QStringList levels = keyPath.split(u'\\', Qt::SkipEmptyParts);
    if (!levels.isEmpty() && levels.first().compare(u"SOFTWARE", Qt::CaseInsensitive) == 0)
        levels.removeFirst();
    // An empty path, or "SOFTWARE" alone, leaves nothing to name a file with.
    if (levels.isEmpty())
        return std::nullopt;
    KeyLocation loc;
    loc.organisation = levels.takeFirst();
    loc.application = levels.isEmpty() ? loc.organisation : levels.takeFirst();
    // QSettings separates groups with a slash: "SOFTWARE\Maker\Product\A\B" gives the group "A/B",
    // and a path that ends at the product gives an empty one.
    loc.group = levels.join(u'/');
    return loc;
}

#ifdef Q_OS_WIN
QString rootName(RegistryAccess::Root root)
{
    switch (root) {
    case RegistryAccess::Root::CurrentUser: return QStringLiteral("HKEY_CURRENT_USER");
    case RegistryAccess::Root::Users: return QStringLiteral("HKEY_USERS");
    case RegistryAccess::Root::LocalMachine: break;
    }
    return QStringLiteral("HKEY_LOCAL_MACHINE");
}
#endif

} // namespace

RegistryAccess::RegistryAccess() = default;

RegistryAccess::~RegistryAccess()
{
    closeKey();
}

bool RegistryAccess::openKey(const QString& keyPath, bool create)
{
    closeKey();
    const auto loc = locate(keyPath);
    if (!loc)
        return false;
#ifdef Q_OS_WIN
    // The registry takes the path as it stands; here locate() serves only to refuse an empty one.
    auto settings = std::make_unique<QSettings>(rootName(root_) + u'\\' + keyPath, QSettings::NativeFormat);
#else
    // Users and LocalMachine share the system scope, since INI files know just the two.
    const auto scope = root_ == Root::CurrentUser ? QSettings::UserScope : QSettings::SystemScope;
    auto settings = std::make_unique<QSettings>(QSettings::IniFormat, scope, loc->organisation, loc->application);
    if (!loc->group.isEmpty())
        settings->beginGroup(loc->group);
#endif
    // One key, as in the registry: no system-wide values showing through.
    settings->setFallbacksEnabled(false);
    // childKeys() lists the values directly in this key, so a key that holds nothing but deeper
    // levels doesn't open either.
    if (!create && settings->childKeys().isEmpty())
        return false;
    if (create && !settings->isWritable())
        return false;
    // The candidate becomes the open key only after the checks; an early return drops it and
    // leaves no key open.
    settings_ = std::move(settings);
    dirty_ = false;
    return true;
}

void RegistryAccess::closeKey()
{
    if (settings_ && dirty_)
        settings_->sync();
    settings_.reset();
    dirty_ = false;
}

bool RegistryAccess::valueExists(const QString& name) const
{
    return settings_ && settings_->contains(name);
}

std::optional<qint32> RegistryAccess::readInteger(const QString& name) const
{
    if (!valueExists(name))
        return std::nullopt;
    bool ok = false;
    // INI values come back as text. One that isn't a whole number in range is reported like an
    // absent one.
    const qint32 value = settings_->value(name).toInt(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

std::optional<QString> RegistryAccess::readString(const QString& name) const
{
    if (!valueExists(name))
        return std::nullopt;
    return settings_->value(name).toString();
}

void RegistryAccess::writeInteger(const QString& name, qint32 value)
{
    if (!settings_)
        return;
    settings_->setValue(name, value);
    dirty_ = true;
}

void RegistryAccess::writeString(const QString& name, const QString& value)
{
    if (!settings_)
        return;
    settings_->setValue(name, value);
    dirty_ = true;
}
