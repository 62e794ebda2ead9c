#include "widgets/PixelSlider.h"

#include "BinaryData.h"
#include "widgets/CrispImage.h"

#include <cmath>

void PixelSlider::loadKnobImage()
{
    knobImage = juce::ImageFileFormat::loadFrom (BinaryData::Mackie1402vlzPROblack_png,
                                                 (size_t) BinaryData::Mackie1402vlzPROblack_pngSize);
}

double PixelSlider::snapped (double v) const
{
    // std::round takes halves away from zero.
    return interval > 0.0 ? std::round (v / interval) * interval : v;
}

void PixelSlider::setValue (double newValue)
{
    // Limited after snapping too: a step's rounding must not pass an end (64 dB in steps of 0.1).
    value = juce::jlimit (minimum, maximum, snapped (juce::jlimit (minimum, maximum, newValue)));
    repaint();
}

void PixelSlider::setValueFromProportion (double proportion)
{
    const double p = proportion < 0.0 ? 0.0 : juce::jmin (proportion, 1.0);
    const double v = logarithmic && minimum > 0.0 ? minimum * std::pow (maximum / minimum, p)
                                                  : minimum + (maximum - minimum) * p;
    value = juce::jlimit (minimum, maximum, snapped (v));
    repaint();
    if (onValueChange)
        onValueChange();
}

double PixelSlider::proportionOf (double v) const
{
    // An empty range has no proportion: it draws as at its minimum rather than dividing by zero.
    if (! (maximum > minimum))
        return 0.0;
    if (logarithmic && minimum > 0.0)
        return std::log (v / minimum) / std::log (maximum / minimum);
    return (v - minimum) / (maximum - minimum);
}

void PixelSlider::setValueFromX (int x)
{
    setValueFromProportion ((double) x / (double) getWidth());
}

void PixelSlider::setValueFromY (int y)
{
    // The bottom edge is the minimum.
    setValueFromProportion (1.0 - (double) y / (double) getHeight());
}

void PixelSlider::followPointer (const juce::MouseEvent& e)
{
    if (isVertical)
        setValueFromY (e.getPosition().y);
    else
        setValueFromX (e.getPosition().x);
}

void PixelSlider::mouseDown (const juce::MouseEvent& e)
{
    if (onDragStart != nullptr)
        onDragStart();
    followPointer (e);
}

void PixelSlider::mouseDrag (const juce::MouseEvent& e) { followPointer (e); }

void PixelSlider::mouseUp (const juce::MouseEvent&)
{
    if (onDragEnd != nullptr)
        onDragEnd();
}

void PixelSlider::mouseDoubleClick (const juce::MouseEvent&)
{
    setValue (defaultValue);
    if (onValueChange)
        onValueChange();
}

void PixelSlider::paint (juce::Graphics& g)
{
    const int w = getWidth();
    const int h = getHeight();

    const auto p = (float) proportionOf (value);

    const bool hasKnob = knobImage.isValid();
    const int kw = hasKnob ? knobImage.getWidth() : 0;
    const int kh = hasKnob ? knobImage.getHeight() : 0;

    if (isVertical)
    {
        const int trackX = (w - 4) / 2;
        const auto fillH = (int) (p * (float) h);
        g.setColour (trackColour);
        g.fillRect (trackX, 0, 4, h);
        g.setColour (fillColour);
        g.fillRect (trackX, h - fillH, 4, fillH);

        if (hasKnob)
        {
            const int kx = (w - kw) / 2;
            int ky = h - kh / 2 - fillH;
            ky = ky < 0 ? 0 : juce::jmin (ky, h - kh);
            drawImageCrisp (g, knobImage, kx, ky);
        }
        return;
    }

    const int trackY = (h - 4) / 2;
    const auto fillW = (int) (p * (float) w);
    g.setColour (trackColour);
    g.fillRect (0, trackY, w, 4);
    g.setColour (fillColour);
    g.fillRect (0, trackY, fillW, 4);

    if (hasKnob)
    {
        int kx = fillW - kh / 2;
        kx = kx < 0 ? 0 : juce::jmin (kx, w - kh);
        const int ky = (h - kw) / 2;

        // Turned a quarter clockwise it covers kh x kw pixels from (kx, ky), its top row on the
        // right. The turn is done on the pixels once: the renderer's nearest-neighbour sampling
        // of a rotated image lands on pixel edges and would shift the knob by a pixel.
        drawImageCrisp (g, turnedKnob(), kx, ky);
    }
}

const juce::Image& PixelSlider::turnedKnob()
{
    if (turnedKnobSource != knobImage)
    {
        const int kw = knobImage.getWidth(), kh = knobImage.getHeight();
        turnedKnobImage = juce::Image (juce::Image::ARGB, kh, kw, true);
        for (int sy = 0; sy < kh; ++sy)
            for (int sx = 0; sx < kw; ++sx)
                turnedKnobImage.setPixelAt (kh - 1 - sy, sx, knobImage.getPixelAt (sx, sy));
        turnedKnobSource = knobImage;
    }
    return turnedKnobImage;
}
