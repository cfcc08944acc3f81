#pragma once
// Records the persistence keys a button reports through propertyChanged, in order, for as long
// as the recorder lives.

#include "controls/button/uxButtons_H.h"

#include <QObject>
#include <QStringList>

struct ReportedKeys {
    explicit ReportedKeys(uxButtons_H& button)
    {
        QObject::connect(&button, &uxButtons_H::propertyChanged, &context,
                         [this](const QString& key) { keys.append(key); });
    }
    QObject context;
    QStringList keys;
};
