import { defineConfig, type Plugin } from "vite";

// The shell serves the page from memory on its own scheme: the page must name exactly the one
// script and the one stylesheet, with no cross-origin attributes that such a scheme may not honour.
const plainAssetTags: Plugin = {
  name: "plain-asset-tags",
  enforce: "post",
  transformIndexHtml: (html) => html.replace(/ crossorigin(="[^"]*")?/g, ""),
};

export default defineConfig({
  base: "/",
  publicDir: false,
  plugins: [plainAssetTags],
  server: { host: "127.0.0.1", port: 1430, strictPort: true },
  build: {
    outDir: "dist",
    emptyOutDir: true,
    assetsDir: "assets",
    modulePreload: { polyfill: false },
    target: "es2022",
  },
});
