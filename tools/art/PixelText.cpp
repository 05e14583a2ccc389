/*
 * A built-in table of glyphs, each seven strings of '#' and '.', from which words are measured and
 * drawn one pixel at a time. Letters are looked up one by one, and those the table lacks are
 * skipped both when measuring and when drawing. Widths therefore match what is drawn, which is
 * what lets centring work. Drawing sets the colour once, then fills a 1 × 1 rectangle for each lit
 * pixel.
 */
#include "PixelText.h"

#include <cstring>

namespace
{
    struct Glyph
    {
        char letter;
        // Each row is a nul-terminated string, and every row of a glyph has the same length.
        const char* rows[PixelText::height];
    };

    // '#' is a lit pixel; every row of a glyph has the glyph's width.
    const Glyph glyphs[] {
        { 'A', { ".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#" } },
        { 'M', { "#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#" } },
        { 'O', { ".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###." } },
        { 'c', { "....", "....", ".###", "#...", "#...", "#...", ".###" } },
        { 'e', { "....", "....", ".##.", "#..#", "####", "#...", ".###" } },
        { 'f', { "..##", ".#..", "###.", ".#..", ".#..", ".#..", ".#.." } },
        { 'i', { "#", ".", "#", "#", "#", "#", "#" } },
        { 't', { ".#..", ".#..", "###.", ".#..", ".#..", ".#..", "..##" } },
        { 'u', { "....", "....", "#..#", "#..#", "#..#", "#..#", ".###" } },
        { 'v', { ".....", ".....", "#...#", "#...#", ".#.#.", ".#.#.", "..#.." } },
    };

    // A linear search of the table, giving null for any letter it lacks; each caller skips such
    // letters.
    const Glyph* find (char letter)
    {
        for (const auto& glyph : glyphs)
            if (glyph.letter == letter)
                return &glyph;

        return nullptr;
    }

    // Measures only the first row, which is correct only because every row of a glyph is equally
    // long.
    int widthOf (const Glyph& glyph)
    {
        return (int) std::strlen (glyph.rows[0]);
    }
}

namespace PixelText
{
    int widthOf (const char* word)
    {
        int width = 0;

        for (const char* c = word; *c != 0; ++c)
            if (const auto* glyph = find (*c))
                width += (width > 0 ? 1 : 0) + ::widthOf (*glyph);

        return width;
    }

    void draw (juce::Graphics& g, const char* word, int x, int y, juce::Colour colour)
    {
        g.setColour (colour);

        for (const char* c = word; *c != 0; ++c)
        {
            const auto* glyph = find (*c);

            if (glyph == nullptr)
                continue;

            for (int row = 0; row < height; ++row)
                for (int column = 0; glyph->rows[row][column] != 0; ++column)
                    if (glyph->rows[row][column] == '#')
                        g.fillRect (x + column, y + row, 1, 1);

            // The advance is the glyph's width plus one blank column, the same spacing widthOf
            // counts.
            x += ::widthOf (*glyph) + 1;
        }
    }

    void drawCentred (juce::Graphics& g, const char* word, juce::Rectangle<int> area, juce::Colour colour)
    {
        // Integer division rounds the offset toward zero: an 11 px word in a 40 px area starts 14
        // px in. A word wider than the area gets a negative offset and starts left of the area.
        const auto x = area.getX() + (area.getWidth() - widthOf (word)) / 2;
        const auto y = area.getY() + (area.getHeight() - height) / 2;
        draw (g, word, x, y, colour);
    }
}
