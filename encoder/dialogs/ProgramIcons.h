#pragma once
// The program's icons, by id (ResourceIds.h), drawn from the pictures in app/resources/icons/.

#include <QIcon>

QIcon ProgramIcon(int id);
