#pragma once

#include <QMainWindow>

class TFrmMain final : public QMainWindow
{
    Q_OBJECT
public:
    explicit TFrmMain(QWidget *parent = nullptr);
};
