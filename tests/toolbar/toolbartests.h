#pragma once

#include <QObject>

QObject* NewPlacementTest();
QObject* NewToolBarTest();
QObject* NewImageListTest();
