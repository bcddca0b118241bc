#include "mainwindow/TFrmMain.h"

TFrmMain::TFrmMain(QWidget *parent) : QMainWindow(parent) {}
