#pragma once

class CardPanel;
class QLayout;

// The card look of the remuneration screen's panels and tiles: the content
// 18 points inside a rounded card (radius 16) that takes the offered width.
CardPanel* cardStyle(QLayout* content);
