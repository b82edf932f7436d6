#include "shell/Shell.h"

#include <QDesktopServices>
#include <QDir>
#include <QRegularExpression>

namespace shell {
namespace {

Handler& handler()
{
    static Handler instance;
    return instance;
}

bool dispatch(const QUrl& url)
{
    if (handler())
        return handler()(url);
    return QDesktopServices::openUrl(url);
}

} // namespace

QUrl targetUrl(const QString& target)
{
    // The plus asks for a second character before the colon, so the drive in "C:\Music" isn't
    // taken for a scheme.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    if (scheme.match(target).hasMatch() && !QDir::isAbsolutePath(target))
        return QUrl(target);
    // Cleaning also drops a trailing slash: "/home/user/Music/" becomes "/home/user/Music".
    return QUrl::fromLocalFile(QDir::cleanPath(QDir::fromNativeSeparators(target)));
}

bool open(const QString& target)
{
    return dispatch(targetUrl(target));
}

bool openHelp(const QString& htmlFile, const QString& anchor)
{
    QUrl url = QUrl::fromLocalFile(htmlFile);
    if (!anchor.isEmpty())
        url.setFragment(anchor);
    return dispatch(url);
}

void setHandler(Handler newHandler)
{
    handler() = std::move(newHandler);
}

} // namespace shell
