// The native library the game's SocialMedia bridge calls by class name. On the desktop, sharing
// saves the picture in the game's data folder (the tideline.dataDir property).
package com.zq.kvb.sdk;

import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.Base64;

public final class KVB_SDK {
    public static final String SHARE_FILE = "share.jpg";

    // What the last calls received, for the bridge's tests.
    public static int initCalls = 0;
    public static String lastShareText = null;

    private KVB_SDK() {}

    public static void Init() {
        initCalls++;
    }

    // Throws on text that is not base64 or a folder that cannot be written; the bridge turns
    // that into one log line.
    public static void ShareMe(String base64Img, String text) throws IOException {
        lastShareText = text;
        byte[] picture = Base64.getDecoder().decode(base64Img);
        Path folder = Paths.get(System.getProperty("tideline.dataDir", "."));
        Files.createDirectories(folder);
        Path target = folder.resolve(SHARE_FILE);
        Path scratch = folder.resolve(SHARE_FILE + ".tmp");
        Files.write(scratch, picture);
        Files.move(scratch, target, java.nio.file.StandardCopyOption.REPLACE_EXISTING);
    }
}
