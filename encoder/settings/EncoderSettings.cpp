#include "settings/EncoderSettings.h"

#include "settings/RegistryAccess.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

const QString ConversionDirValue = QStringLiteral("Conversion Dir");
const QString WriteWavsValue = QStringLiteral("Write WAVs");
const QString RingTheBellValue = QStringLiteral("Ring The Bell");

QString keyFor(const QString& programName)
{
    return QStringLiteral("Software\\Quenby\\%1\\Settings").arg(programName);
}

} // namespace

EncoderSettings EncoderSettings::Load(const QString& programName)
{
    EncoderSettings settings;
    RegistryAccess registry;
    if (!registry.openKey(keyFor(programName), false))
        return settings;
    settings.conversionDir = registry.readString(ConversionDirValue).value_or(QString());
    settings.writeWaves = registry.readInteger(WriteWavsValue).value_or(1) != 0 ? 1 : 0;
    settings.ringTheBell = registry.readInteger(RingTheBellValue).value_or(1) != 0 ? 1 : 0;
    return settings;
}

void EncoderSettings::Save(const QString& programName) const
{
    RegistryAccess registry;
    if (!registry.openKey(keyFor(programName), true))
        return;
    if (!conversionDir.isEmpty())
        registry.writeString(ConversionDirValue, conversionDir);
    registry.writeInteger(RingTheBellValue, ringTheBell);
    registry.writeInteger(WriteWavsValue, writeWaves);
}

QString ProgramName()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}
