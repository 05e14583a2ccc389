#pragma once

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

// Pictures that tests write for a person to look at, only when an
// environment variable names where they go.
namespace TestPictures
{
    // The absolute path the variable holds; File() when it holds none.
    inline juce::File pathFrom (const char* variable)
    {
        const auto path = juce::SystemStats::getEnvironmentVariable (variable, {});
        return juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File();
    }

    // Writes the picture as a PNG file, replacing what was there, and says where.
    inline void write (const juce::Image& picture, const juce::File& file)
    {
        file.getParentDirectory().createDirectory();
        file.deleteFile();
        juce::FileOutputStream out (file);
        ASSERT_TRUE (out.openedOk()) << file.getFullPathName();
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (picture, out));
        out.flush();
        std::cout << "picture: " << file.getFullPathName() << std::endl;
    }

    // Into the folder the variable names, when it names one.
    inline void writeInto (const char* folderVariable, const juce::String& fileName, const juce::Image& picture)
    {
        if (const auto folder = pathFrom (folderVariable); folder != juce::File())
            write (picture, folder.getChildFile (fileName));
    }
}
