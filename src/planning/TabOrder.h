#pragma once

class QDialogButtonBox;
class QWidget;

// Tab goes from `previous` through the box's buttons as they stand from left
// to right, and on to what followed the last of them.
void tabThroughButtonsInRowOrder(QWidget* previous, QDialogButtonBox* box);
