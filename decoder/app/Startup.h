#pragma once
// Program start: the application's title and help file, then the seven windows (Forms.h).

#include <memory>

class TMainForm;

// Owns the windows for the program's life; destroying it ends them and clears their references.
class TBriskoForms {
public:
    TBriskoForms();
    ~TBriskoForms();
    TBriskoForms(const TBriskoForms&) = delete;
    TBriskoForms& operator=(const TBriskoForms&) = delete;

private:
    std::unique_ptr<TMainForm> Main;
};

// Sets the application's title, icon and help file, lets the reader's scans process pending events,
// and creates the windows in start-up order.
std::unique_ptr<TBriskoForms> StartBrisko();
