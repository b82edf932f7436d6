#pragma once
// The application object: start-up, the settings, the command-line input, the main dialog run
// modally, and the settings stored when it has ended.

#include <QString>
#include <QStringList>

class CLayer3Encoder;

class CEncoderApp {
public:
    explicit CEncoderApp(CLayer3Encoder& engine)
        : m_engine(engine)
    {
    }

    // `arguments` as QCoreApplication::arguments() gives them; the first after the program's name
    // is an input file. Returns the exit status.
    int Run(const QStringList& arguments);

    // The conversion folder, empty when none is set.
    QString ConversionDir;

private:
    CLayer3Encoder& m_engine;
};
